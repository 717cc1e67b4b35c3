#pragma once

class QComboBox;
class QString;

// The history of a combo box in a text file named after the box (its object name followed by
// ".txt") in the configuration folder. The box's list is kept sorted.
namespace quillet {

// Whether one of the box's items equals the text exactly (with case).
bool ComboHasItem(const QString& text, const QComboBox* box);

// The box's items become the file's lines; a missing file is made, empty, and the items are
// left as they are. Throws config::ConfigError.
void LoadComboHistory(QComboBox* box);

// Nothing for an empty text; otherwise the text joins the items in its sorted place unless
// already there, and all items replace the file. Throws config::ConfigError.
void SaveComboHistory(QComboBox* box);

} // namespace quillet
