// Pop-up menus of the kit (kind 2): a framed box of items with the highlighted
// item's description on a line of its own under them, a selection letter per
// item, hot keys that choose from anywhere in the menu, submenus that open
// beside their parent item, and an F1 help hook. Start at mnudo().
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct MENUHDR;

struct MENUITEM {
  std::string item0;                // the item's text
  std::string desc;                 // its description line
  int letter = 0;                   // selection letter (either case selects)
  int hotkey = 0;                   // key code that chooses it anywhere, 0: none
  MENUITEM* parent = nullptr;       // the item whose submenu holds it
  std::vector<MENUITEM*> children;  // its submenu, in order
  int (*fn)() = nullptr;            // run when chosen; null: none
};
using ITMTAG = MENUITEM;

struct MENUHDR {
  int type = 2;    // the kind given to mnucrhdr
  int toprow = 1;  // top-left corner of the box
  int topcol = 1;
  int uattr = 0x0B;                              // items
  int dattr = 0x03;                              // the description line
  int lattr = 0x0F;                              // selection letters
  int sattr = 0x30;                              // the highlighted item
  int fattr = 0x0F;                              // the box
  std::vector<std::unique_ptr<MENUITEM>> items;  // every item, owned
  std::vector<MENUITEM*> top;                    // the items of the first level
  void (*help)(MENUITEM*) = nullptr;             // F1 hook, null: none
  std::map<std::size_t, std::size_t> last;  // highlighted index by level depth, kept between passes
};

std::unique_ptr<MENUHDR> mnucrhdr(int type);
// Adds an item under parent (null: the first level) and returns it.
MENUITEM* mnuaditm(std::string_view text,
                   std::string_view desc,
                   int letter,
                   int hotkey,
                   MENUITEM* parent,
                   MENUHDR* menu,
                   int (*fn)());
void mnughfn(MENUHDR* menu, void (*hook)(MENUITEM*));
// Lets the user move and choose. Up and Down move (round the ends), Home and
// End jump, Enter or an item's letter chooses (a letter that several items
// share moves to the next of them instead), a hot key chooses at once, F1
// calls the help hook, Esc goes back one level and, on the first, returns
// null. A chosen item with a submenu opens it; otherwise the menu is taken
// off the screen, the item's function runs, and the item is returned.
MENUITEM* mnudo(MENUHDR* menu, std::nullptr_t);
// Releases the menu.
void mnudel(std::unique_ptr<MENUHDR>& menu);

}  // namespace kit
