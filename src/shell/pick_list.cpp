// The pick lists' menu and typing. The forms keep their own state (the key
// and the text still to type) because the kit's key source is a plain
// function: each form's source hands its state to pick_typed_key.
#include "shell/pick_list.h"

namespace shell {

std::unique_ptr<kit::MENUHDR> pick_menu() {
  auto menu = kit::mnucrhdr(2);
  menu->toprow = 7;
  menu->topcol = 20;
  menu->uattr = 0x08;
  menu->dattr = 0x10;
  menu->lattr = 0x0D;
  return menu;
}

unsigned pick_typed_key(const char*& pending, unsigned key, kit::TRANSACTION* tp) {
  if (pending != nullptr && *pending != '\0') {
    return static_cast<unsigned char>(*pending++);
  }
  pending = nullptr;
  tp->inp_get = kit::vgetkey;
  return key;
}

}  // namespace shell
