#pragma once

#include <QString>

#include <optional>
#include <utility>

// The outcome of a service operation: a value, or an error text, never an exception. An operation
// that can end without a value and without an error (a cancelled dialog) leaves both empty.
template <typename T>
struct ServiceResult {
    std::optional<T> value;
    std::optional<QString> error;
    // A failure whose request went out but whose answer never came: the service may have acted on it.
    bool answerLost = false;
    // A failure because the service holds a newer version of what was changed than the one sent.
    bool versionConflict = false;
    // A failure the service answered with: it got the request and refused it.
    bool refused = false;
    // A refusal that says, in the service's own envelope, that it holds nothing of that name (the code 404).
    bool notFound = false;

    bool succeeded() const { return !error.has_value(); }

    static ServiceResult success(T result) { return {std::move(result), std::nullopt}; }
    static ServiceResult failure(QString text, bool lost = false) { return {std::nullopt, std::move(text), lost}; }
    // The failure of another operation, passed on with what it tells of the service.
    template <typename U>
    static ServiceResult failureOf(const ServiceResult<U> &other)
    {
        ServiceResult result = failure(other.error.value_or(QString()), other.answerLost);
        result.versionConflict = other.versionConflict;
        result.refused = other.refused;
        result.notFound = other.notFound;
        return result;
    }
    static ServiceResult nothing() { return {std::nullopt, std::nullopt}; }
};

// Operations whose value is a flag: true on success, false with the error text on failure.
using ServiceFlag = ServiceResult<bool>;

inline ServiceFlag serviceFlagSuccess()
{
    return {true, std::nullopt};
}
inline ServiceFlag serviceFlagFailure(QString text)
{
    return {false, std::move(text)};
}
