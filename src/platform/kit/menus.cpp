// Pop-up menus. Each level of an open menu is one kit window holding its own
// box (items, a separator and the description line), so a submenu is simply
// a window stacked over its parent and deleting it restores the parent. The
// highlighted item of every level is kept in the header, so a menu shown
// again comes back where the user left it.
#include "platform/kit/menus.h"

#include <algorithm>
#include <cctype>

#include "platform/console/keys.h"
#include "platform/kit/windows.h"

namespace kit {
namespace {

namespace keys = console::keys;

// One open menu level. run_level takes it by value, so the clamped corner, measured widths and
// window handle belong to that call alone, while items refers to a list held by the header or the
// parent item.
struct Level {
  const std::vector<MENUITEM*>& items;
  int row = 0;  // top-left of the box
  int col = 0;
  int text_cols = 0;  // widest item text
  int inner = 0;      // columns inside the box
  int w = -1;         // its window
};

std::uint8_t a8(int attr) {
  return static_cast<std::uint8_t>(attr);
}

// The inner width fits both the widest text with a blank on each side and the longest description.
// The 4 extra rows are the top edge, separator, description and bottom edge. Three items with
// texts up to 6 and descriptions up to 20 wide give inner = max(8, 20) = 20 and a box of 7 by 22.
void measure(Level& lv) {
  std::size_t text = 0;
  std::size_t desc = 0;
  for (const MENUITEM* it : lv.items) {
    text = std::max(text, it->item0.size());
    desc = std::max(desc, it->desc.size());
  }
  lv.text_cols = static_cast<int>(text);
  lv.inner = static_cast<int>(std::max(text + 2, desc));
  const int rows = static_cast<int>(lv.items.size()) + 4;
  const int cols = lv.inner + 2;
  // The corner moves so that the whole box fits. The inner max keeps clamp's upper bound from
  // dropping below 0 when the box is larger than the screen.
  lv.row = std::clamp(lv.row, 0, std::max(0, console::TextScreen::kRows - rows));
  lv.col = std::clamp(lv.col, 0, std::max(0, console::TextScreen::kCols - cols));
}

// Repaints the whole box on every pass, which also removes the previous highlight. Items take rows
// 1 to n, the separator n + 1 and the description n + 2. sel must be below n, so the list cannot
// be empty.
void draw(const MENUHDR& m, const Level& lv, std::size_t sel) {
  const int n = static_cast<int>(lv.items.size());
  const FrameSet& f = kFrameSingle;
  const std::uint8_t fa = a8(m.fattr);
  const std::string horiz(lv.inner, static_cast<char>(f[kHoriz]));
  auto edge = [&](int row, std::uint8_t left, std::uint8_t right) {
    vratputc(lv.w, row, 0, fa, left);
    vratputs(lv.w, row, 1, fa, horiz);
    vratputc(lv.w, row, lv.inner + 1, fa, right);
  };
  edge(0, f[kTopLeft], f[kTopRight]);
  edge(n + 1, f[kTeeRight], f[kTeeLeft]);
  edge(n + 3, f[kBottomLeft], f[kBottomRight]);
  for (int r = 1; r <= n + 2; ++r) {
    // The separator row already has its tee pieces from edge, and a plain vertical would overwrite
    // them.
    if (r != n + 1) {
      vratputc(lv.w, r, 0, fa, f[kVert]);
      vratputc(lv.w, r, lv.inner + 1, fa, f[kVert]);
    }
  }
  for (int i = 0; i < n; ++i) {
    const MENUITEM& it = *lv.items[i];
    const bool hi = static_cast<std::size_t>(i) == sel;
    const std::uint8_t attr = a8(hi ? m.sattr : m.uattr);
    std::string row = " " + it.item0;
    row.resize(lv.inner, ' ');
    vratputs(lv.w, i + 1, 1, attr, row);
    const auto pos = std::find_if(it.item0.begin(), it.item0.end(), [&](char c) {
      return std::tolower(static_cast<unsigned char>(c)) == std::tolower(it.letter);
    });
    if (pos != it.item0.end()) {
      // On the highlighted item the letter keeps the bar's background and takes only its own
      // foreground: 0x30 and 0x0F give 0x3F.
      const int letter_attr = hi ? (m.sattr & 0xF0) | (m.lattr & 0x0F) : m.lattr;
      vratputc(lv.w, i + 1, 2 + static_cast<int>(pos - it.item0.begin()), a8(letter_attr), *pos);
    }
  }
  std::string desc = lv.items[sel]->desc;
  desc.resize(lv.inner, ' ');
  vratputs(lv.w, n + 2, 1, a8(m.dattr), desc);
}

// Searches the items of all levels, open or not, so a key can choose from a submenu that is not on
// the screen. With duplicate hot keys the item added first wins.
MENUITEM* find_hotkey(const MENUHDR& m, int key) {
  for (const auto& it : m.items) {
    if (it->hotkey != 0 && it->hotkey == key) {
      return it.get();
    }
  }
  return nullptr;
}

// Runs one level; returns the chosen item (chosen = true), or null when the
// user leaves the level with Esc.
MENUITEM* run_level(MENUHDR& m, Level lv, std::size_t depth, bool& chosen) {
  chosen = false;
  if (lv.items.empty()) {
    return nullptr;
  }
  // The reference writes each move straight into the header, and stays valid while deeper levels
  // add entries because map nodes do not move. The key is depth alone, so sibling submenus share
  // one remembered index.
  std::size_t& sel = m.last[depth];
  const std::size_t n = lv.items.size();
  // A remembered index may come from a longer sibling list: 5 becomes 2 in a level of three items.
  sel = std::min(sel, n - 1);
  measure(lv);
  lv.w = vcreat(static_cast<int>(n) + 4, lv.inner + 2, m.uattr, 0);
  vlocate(lv.w, lv.row, lv.col);
  visible(lv.w, 1, 0);
  for (;;) {
    draw(m, lv, sel);
    const int key = getkey();
    MENUITEM* target = nullptr;
    if (key == keys::kUp) {
      // n is added before subtracting because sel is unsigned: from 0 with five items, (0 + 5 - 1)
      // % 5 gives 4.
      sel = (sel + n - 1) % n;
    } else if (key == keys::kDown) {
      sel = (sel + 1) % n;
    } else if (key == keys::kHome) {
      sel = 0;
    } else if (key == keys::kEnd) {
      sel = n - 1;
    } else if (key == keys::kEnter) {
      target = lv.items[sel];
    } else if (key == keys::kEsc) {
      vdelete(lv.w, 0);
      return nullptr;
    } else if (key == keys::kF1) {
      if (m.help != nullptr) {
        m.help(lv.items[sel]);
      }
    } else if (MENUITEM* hot = find_hotkey(m, key)) {
      // Hot keys are tested after the navigation keys and before the letters, so a printable hot
      // key takes precedence over an item's selection letter.
      target = hot;
    } else if (key > 0x20 && key < 0x7F) {
      std::vector<std::size_t> match;
      for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(lv.items[i]->letter) == std::tolower(key)) {
          match.push_back(i);
        }
      }
      if (match.size() == 1) {
        sel = match[0];
        target = lv.items[sel];
      } else if (!match.empty()) {
        // match is in ascending order, so this finds the first match below the highlight. With
        // matches at 1 and 4, the highlight goes from 1 to 4, and from 4 back to 1.
        auto next = std::upper_bound(match.begin(), match.end(), sel);
        sel = next == match.end() ? match[0] : *next;
      } else {
        vbeep();
      }
    } else {
      vbeep();
    }
    if (target == nullptr) {
      continue;
    }
    if (!target->children.empty()) {
      const auto at = std::find(lv.items.begin(), lv.items.end(), target);
      // A hot key can name an item of another level, which is not in this list. Its submenu then
      // opens beside the highlighted row.
      const int index = at == lv.items.end() ? static_cast<int>(sel) : at - lv.items.begin();
      Level sub{target->children, lv.row + 1 + index, lv.col + lv.text_cols + 3};
      MENUITEM* got = run_level(m, sub, depth + 1, chosen);
      if (!chosen) {
        // The submenu was left with Esc and has deleted its own window, so this level carries on
        // with its highlight unchanged.
        continue;
      }
      target = got;
    }
    chosen = true;
    // Each level deletes its own window as the recursion unwinds, deepest first, so the whole menu
    // is gone before mnudo runs the item's function.
    vdelete(lv.w, 0);
    return target;
  }
}

}  // namespace

std::unique_ptr<MENUHDR> mnucrhdr(int type) {
  auto m = std::make_unique<MENUHDR>();
  m->type = type;
  return m;
}

// The header's items list owns the new item, while top and children hold plain pointers. Those
// stay valid as the list grows, since each item is allocated separately. menu must not be null.
MENUITEM* mnuaditm(std::string_view text,
                   std::string_view desc,
                   int letter,
                   int hotkey,
                   MENUITEM* parent,
                   MENUHDR* menu,
                   int (*fn)()) {
  auto item = std::make_unique<MENUITEM>();
  item->item0 = text;
  item->desc = desc;
  item->letter = letter;
  item->hotkey = hotkey;
  item->parent = parent;
  item->fn = fn;
  MENUITEM* raw = item.get();
  menu->items.push_back(std::move(item));
  (parent != nullptr ? parent->children : menu->top).push_back(raw);
  return raw;
}

void mnughfn(MENUHDR* menu, void (*hook)(MENUITEM*)) {
  menu->help = hook;
}

// The function's result is ignored. The returned item still belongs to the header and lives only
// as long as it does.
MENUITEM* mnudo(MENUHDR* menu, std::nullptr_t) {
  bool chosen = false;
  MENUITEM* item = run_level(*menu, Level{menu->top, menu->toprow, menu->topcol}, 0, chosen);
  if (item != nullptr && item->fn != nullptr) {
    item->fn();
  }
  return item;
}

void mnudel(std::unique_ptr<MENUHDR>& menu) {
  menu.reset();
}

}  // namespace kit
