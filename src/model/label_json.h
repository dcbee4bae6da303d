#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>

// Label data maps and element maps are JSON values that keep member order and keep integers apart
// from reals (40.0 stays a real), which the label files and every integer-only key rely on.
using Json = nlohmann::ordered_json;

// Labels nest fewer than ten levels; the reader refuses deeper documents and every recursive walk over a
// map (the finite-number check, the copy, the writer) refuses them too, so none can exhaust the stack.
inline constexpr int labelJsonDepthLimit = 64;

// Every error of the label layer: the boundaries (event handlers, commands, one element of a drawing) catch
// this one type, see model/label_guard.h.
class LabelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when a map cannot be encoded (a number that is not finite, nesting past the limit) or text
// cannot be decoded.
class LabelJsonError : public LabelError {
public:
    using LabelError::LabelError;
};

// Compact JSON text of a value; refuses NaN and infinity instead of writing them as null.
std::string encodeLabelJson(const Json &value);
// Pretty-printed variant for files people may read.
std::string encodeLabelJsonIndented(const Json &value);
// Parses JSON text; raises LabelJsonError on malformed text or nesting past the limit.
Json decodeLabelJson(std::string_view text);

// A new map equal to the given one that shares nothing with it; raises LabelJsonError for
// values that JSON cannot carry or that nest past the limit.
Json deepCopyLabelData(const Json &map);

// Makes room in an object for `extra` more members without copying what it holds. The ordered map's members
// have const keys, so its vector copies every member, texts and pictures included, each time it grows.
void reserveMembers(Json &object, std::size_t extra);

// Whether two maps are the same document: the same members in the same order, and numbers equal with an
// integer never the same as a real (40 and 40.0 are written differently).
bool sameLabelJson(const Json &a, const Json &b);

// Throws LabelJsonError when any number inside is not finite or the value nests past the limit.
void requireFiniteNumbers(const Json &value);

inline QString toQString(const std::string &text)
{
    return QString::fromStdString(text);
}
inline std::string toStdString(const QString &text)
{
    return text.toStdString();
}
