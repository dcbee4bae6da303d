#pragma once

#include "model/label_json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The family the text layout is given for a stored font key: "microsoft_yahei", "simhei" and "youyuan" give
// "Microsoft YaHei"; "simsun" and "nsimsun" "SimSun"; "kaiti" and "lisu" "KaiTi"; "fangsong" "FangSong"; any other
// text is itself a family name; none stays none (the label default font).
std::optional<QString> fontFamilyKeyToPainter(const std::optional<QString> &key);

// The family that text naming no family is laid out in.
QString labelDefaultFontFamily();
// The family a style's optional family resolves to.
QString labelFontFamily(const std::optional<QString> &family);

// Registers the font files under "assets/fonts" that `family` needs (its own and the default family's) and points
// the label families ("SimSun", "Microsoft YaHei", "KaiTi", "FangSong" and the default) at the registered files
// through QFont substitutions, so that every QFont naming them finds the shipped fonts, falling back to them for
// characters a font lacks. A file is registered when a text first asks for a family that uses it: registering all
// 54 MB of them costs every start and every first export. Where fontconfig keeps a cache of the fonts folder (the
// build writes it), the files are known from that cache and none is read. Later calls for a family return at once.
void ensureLabelFamilyRegistered(const QString &family);
// Registers every family a label's texts are laid out in: each "fontFamily" at any depth (table cells
// included), a table's default one and the label default. Registering changes the font substitutions
// that text layouts read, so a caller that lays out the label's texts on worker threads registers them
// first, on one thread.
void ensureLabelFamiliesRegisteredFor(const Json &labelData);
// The families interface texts are drawn in, registering their files first. The Windows interface face has
// a proportional sans-serif stand-in here: DejaVu Sans for Latin letters, the shipped sans-serif Chinese face
// for the rest. Label texts keep their own families above.
QStringList interfaceFontFamilies();
// Every font file label texts are drawn in ("assets/fonts/…"): the label families' and the default family's.
QStringList labelFontAssetFiles();
// Registers a font file of the assets from its bytes when it is not registered yet; false when the bytes hold no font.
bool registerLabelFontData(const QString &assetFile, const QByteArray &bytes);
