// Editing one form field as text: what a key does to the text and cursor of
// a field of a given type and width, and the conversions between a field's
// text and its variable. Pure functions, so the editing rules are tested
// without a screen.
#pragma once

#include <string>

#include "platform/kit/forms.h"

namespace kit {

struct FieldEdit {
  std::string text;
  int pos = 0;
  bool fresh = false;  // the next character typed replaces the text
};

enum class EditResult { kChanged, kRefused, kNotAnEdit };

// Applies key to the edit of a field of that type and width.
EditResult field_edit_key(FieldEdit& e, int type, int width, int key);

// The text a field shows for its variable.
std::string field_text(const FIELD& f);
// Stores the text into the field's variable.
void field_store(const FIELD& f, const std::string& text);

}  // namespace kit
