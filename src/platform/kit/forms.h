// Data-entry forms of the kit: a TRANSACTION of FIELD records, each a prompt
// and an input area bound to a program variable, read by vread in a window.
// Keys come from the form's inp_get (normally vgetkey), so a program can feed
// a field from a menu choice. Start at vread().
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// Field types and the variable that data points to.
inline constexpr int kFieldInt = 1;      // int
inline constexpr int kFieldDouble = 7;   // double
inline constexpr int kFieldString = 11;  // std::string, edited up to the width
inline constexpr int kFieldYesNo = 14;   // int, shown Y or N; YyTt1 yes, NnFf0 no

struct TRANSACTION;

struct FIELD {
  bool defined = false;  // vdeffld has set it up; undefined fields are skipped
  int type = 0;
  int row = 0;   // in the form's window
  int pcol = 0;  // prompt column
  std::string prompt;
  int fcol = 0;          // input area column
  int width = 0;         // input area width
  void* data = nullptr;  // the variable, by type
  int use_ext = 0;       // 1: the first character typed on entering replaces the old text
  int refresh = 0;       // 1: vfldrfsh (and the form after each callback) redisplays it
};

using FieldFn = int (*)(TRANSACTION*);
// Key source: called with the field under the cursor and the form.
using InpGetFn = unsigned (*)(FIELD*, TRANSACTION*);

// The kit's own key reader: the next key of getkey.
unsigned vgetkey(FIELD* fp, TRANSACTION* tp);

struct TRANSACTION {
  std::vector<FIELD> def;       // the fields
  int cur_fld = 0;              // field under the cursor (or just left, in fld_valfn)
  int thiskey = 0;              // key that moved the cursor into cur_fld (0 at the start)
  FieldFn fld_setfn = nullptr;  // on entering a field
  FieldFn fld_valfn = nullptr;  // on leaving, after the value is stored; 0 keeps the cursor there
  FieldFn fld_valid = nullptr;  // after fld_valfn accepted the field
  InpGetFn inp_get = vgetkey;   // every key the form reads
  int window = -1;              // the window vread shows the form in
  // The edit of the field under the cursor, live during vread.
  bool editing = false;
  std::string text;    // the field's text being edited
  int pos = 0;         // cursor within text
  bool fresh = false;  // nothing edited since entering (use_ext)
};

// Form colours; element 0 of each array is the one used.
struct VdeColours {
  std::array<std::uint8_t, 1> prm_norm{{0x0B}};  // prompts
  std::array<std::uint8_t, 1> prm_sel{{0x0F}};   // the prompt of the field under the cursor
  std::array<std::uint8_t, 1> fld_norm{{0x0B}};  // input areas
  std::array<std::uint8_t, 1> fld_sel{{0x03}};   // the input area under the cursor
};
extern VdeColours vde_curr;

// A form of n undefined fields; fixed texts are not supported (ntexts 0).
std::unique_ptr<TRANSACTION> vpreload(int n, int ntexts = 0, std::nullptr_t texts = nullptr);
// Defines field i. pcol and fcol are columns in the window; fcol -1 puts the
// input area right after the prompt. Pictures are not supported (null).
void vdeffld(TRANSACTION* tp,
             int i,
             int type,
             int row,
             int pcol,
             const char* prompt,
             int fcol,
             int width,
             const char* picture,
             void* data,
             int opts = 0);
// Lets the user edit the form in window w. Up, Shift-Tab go to the previous
// field; Down, Enter, Tab to the next (round the ends); Left, Right, Home,
// End, Backspace, Delete and typing edit the field. Returns 0 on Ctrl-Enter
// (0x0A, also Ctrl-J) or F10 once the field under the cursor passes its
// check, non-zero on Esc (the edit of the field under the cursor is dropped).
int vread(TRANSACTION* tp, int w, int show);
// Redisplays the fields marked refresh from their variables.
void vfldrfsh(TRANSACTION* tp);

}  // namespace kit
