// Where the localisation components meet the UI controls on their objects: the engine text control
// (LocalizedText), the widget-kit label (LocalizedTextWEXEL) and the widget-kit progress sprite
// (Loading). Every read and write of a control goes through this file.
#include "shell/localization.h"

namespace shell {

void LocalizedText::take_control() {
    if (!textUpdate) textUpdate = get_component<eng::ui::Text>();
}
std::string LocalizedText::control_text() const { return textUpdate ? textUpdate->text : shown_text; }
void LocalizedText::set_control_text(const std::string& t) {
    shown_text = t;
    if (textUpdate) textUpdate->text = t;
}

void LocalizedTextWEXEL::take_label() {
    if (!labelText) labelText = get_component<eng::widget::Label>();
}
std::string LocalizedTextWEXEL::control_text() const { return labelText ? labelText->text : shown_text; }
void LocalizedTextWEXEL::set_control_text(const std::string& t) {
    shown_text = t;
    if (labelText) labelText->set_text(t);
}

void Loading::set_progress(float fill) {
    shown_progress = fill;
    if (progressSprite) progressSprite->fill_amount = fill;
}

}  // namespace shell
