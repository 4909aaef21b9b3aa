// The text-window kit in one include: windows and text (windows.h), pop-up
// menus (menus.h), forms (forms.h) and help files (help.h).
#pragma once

#include "platform/kit/forms.h"
#include "platform/kit/help.h"
#include "platform/kit/menus.h"
#include "platform/kit/windows.h"
