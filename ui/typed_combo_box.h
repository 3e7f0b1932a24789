#pragma once

class QComboBox;

namespace tavlo {

// An editable combo box whose typed text is only text: an entry counts as chosen when it is
// picked from the list. Qt would take finished typing that matches an entry (Return, or leaving
// the field) as a choice of that entry and would add typed texts to the list; a completer
// would pick entries too.
void makeTypingOnlyEditable(QComboBox* box);

}  // namespace tavlo
