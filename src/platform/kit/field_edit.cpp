// Field editing rules. Typing inserts at the cursor up to the field's width;
// a fresh field (use_ext, nothing edited yet) is emptied by the first
// character. Numbers accept only what can be part of one; yes/no fields
// take one of "YyTt1" or "NnFf0" and show Y or N. Ctrl-U empties a field
// (a yes/no field has no empty value).
#include "platform/kit/field_edit.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console/keys.h"

namespace kit {
namespace {

namespace keys = console::keys;

// Judges one character, not the whole number, so an unfinished "-" or "1e" can stand in the field
// while it is typed. A minus sign passes only with the cursor at the start.
bool accepts(int type, const FieldEdit& e, int ch) {
  switch (type) {
    case kFieldInt:
      return (ch >= '0' && ch <= '9') || (ch == '-' && e.pos == 0);
    case kFieldDouble:
      // strchr would also match the terminating NUL, but field_edit_key passes only codes from
      // 0x20 up.
      return (ch >= '0' && ch <= '9') || std::strchr("+-.eE", ch) != nullptr;
    default:
      return true;
  }
}

}  // namespace

EditResult field_edit_key(FieldEdit& e, int type, int width, int key) {
  const int len = static_cast<int>(e.text.size());
  if (key >= 0x20 && key < 0x100 && key != 0x7F) {
    if (type == kFieldYesNo) {
      if (std::strchr("YyTt1", key) != nullptr) {
        e.text.assign(1, 'Y');
      } else if (std::strchr("NnFf0", key) != nullptr) {
        e.text.assign(1, 'N');
      } else {
        return EditResult::kRefused;
      }
      e.pos = 0;
      e.fresh = false;
      return EditResult::kChanged;
    }
    // Works on a copy so that a refused key leaves the field as it was: typing "x" into a fresh
    // integer field showing 12 keeps both the 12 and its fresh state.
    FieldEdit next = e;
    if (next.fresh) {
      next.text.clear();
      next.pos = 0;
      next.fresh = false;
    }
    // Tested after the fresh text is cleared, so a full fresh field still takes a character: width
    // 2, fresh "12", key 7 gives "7".
    if (static_cast<int>(next.text.size()) >= width || !accepts(type, next, key)) {
      return EditResult::kRefused;
    }
    next.text.insert(next.text.begin() + next.pos, static_cast<char>(key));
    ++next.pos;
    e = next;
    return EditResult::kChanged;
  }
  switch (key) {
    case keys::kBackspace:
      if (e.pos == 0) {
        return EditResult::kRefused;
      }
      // Steps back first, then erases there: "abc" with the cursor at 2 becomes "ac" with the
      // cursor at 1.
      e.text.erase(--e.pos, 1);
      break;
    case keys::kDel:
      if (e.pos >= len) {
        return EditResult::kRefused;
      }
      e.text.erase(e.pos, 1);
      break;
    case keys::kLeft:
      e.pos = e.pos > 0 ? e.pos - 1 : 0;
      break;
    case keys::kRight:
      e.pos = std::min(e.pos + 1, len);
      break;
    case keys::kHome:
      e.pos = 0;
      break;
    case keys::kEnd:
      e.pos = len;
      break;
    case keys::ctrl('u'):
      if (type == kFieldYesNo) {
        return EditResult::kRefused;
      }
      e.text.clear();
      e.pos = 0;
      break;
    default:
      return EditResult::kNotAnEdit;
  }
  // Cursor moves end the fresh state too, even at an edge, so the next character is inserted into
  // the old text instead of replacing it.
  e.fresh = false;
  return EditResult::kChanged;
}

// The type selects the cast, so data must point to an int for integer and yes/no fields, a double
// for kFieldDouble and a std::string otherwise.
std::string field_text(const FIELD& f) {
  char buf[64];
  switch (f.type) {
    case kFieldInt:
      std::snprintf(buf, sizeof buf, "%d", *static_cast<const int*>(f.data));
      return buf;
    case kFieldDouble:
      std::snprintf(buf, sizeof buf, "%g", *static_cast<const double*>(f.data));
      return buf;
    case kFieldYesNo:
      return *static_cast<const int*>(f.data) != 0 ? "Y" : "N";
    default:
      return *static_cast<const std::string*>(f.data);
  }
}

void field_store(const FIELD& f, const std::string& text) {
  switch (f.type) {
    case kFieldInt: {
      // strtol sets errno only on failure, so an old ERANGE must be cleared first. Out-of-range
      // input is clamped: 3000000000 stores INT_MAX. Empty text stores 0.
      errno = 0;
      long v = std::strtol(text.c_str(), nullptr, 10);
      if (v > INT_MAX || (errno == ERANGE && v > 0)) {
        v = INT_MAX;
      } else if (v < INT_MIN || (errno == ERANGE && v < 0)) {
        v = INT_MIN;
      }
      *static_cast<int*>(f.data) = static_cast<int>(v);
      break;
    }
    // strtod stops at the first character it cannot use, so "1e" stores 1 and empty text 0.
    case kFieldDouble:
      *static_cast<double*>(f.data) = std::strtod(text.c_str(), nullptr);
      break;
    case kFieldYesNo:
      *static_cast<int*>(f.data) = text == "Y" ? 1 : 0;
      break;
    default:
      *static_cast<std::string*>(f.data) = text;
  }
}

}  // namespace kit
