// The pick list that Trace's axis field and Diversity's x and y fields open
// when the cursor enters them: a menu at (7, 20) in the forms' menu colours.
// The chosen text is then typed into the field by the form's key source, and
// the key that brought the cursor into the field is replayed after it, so the
// form moves on as that key asked.
#pragma once

#include <memory>

#include "platform/kit/forms.h"
#include "platform/kit/menus.h"

namespace shell {

// A pick list's menu, placed and coloured; the caller adds the items.
std::unique_ptr<kit::MENUHDR> pick_menu();

// The form's key source while a choice is typed: the next character of
// pending, then key, after which the kit's reader takes over again.
unsigned pick_typed_key(const char*& pending, unsigned key, kit::TRANSACTION* tp);

}  // namespace shell
