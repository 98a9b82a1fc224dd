// Where the localisation components meet the UI controls on their objects: the engine text control
// (LocalizedText), the widget-kit label (LocalizedTextWEXEL) and the widget-kit progress sprite
// (Loading). Every read and write of a control goes through this file; until the UI module is in,
// the components keep what they would show in their own stand-in fields.
#include "shell/localization.h"

namespace shell {

void LocalizedText::take_control() {}
std::string LocalizedText::control_text() const { return shown_text; }
void LocalizedText::set_control_text(const std::string& t) { shown_text = t; }

void LocalizedTextWEXEL::take_label() {}
std::string LocalizedTextWEXEL::control_text() const { return shown_text; }
void LocalizedTextWEXEL::set_control_text(const std::string& t) { shown_text = t; }

void Loading::set_progress(float fill) { shown_progress = fill; }

}  // namespace shell
