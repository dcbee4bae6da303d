#pragma once

#include <QString>

#include <optional>

// The font family a stored font key stands for ("simsun" → "SimSun" and so on); any other text is a
// family name itself, and no key means the default font.
std::optional<QString> labelFontFamilyForKey(const std::optional<QString> &key);
