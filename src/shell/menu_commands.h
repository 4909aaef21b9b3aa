// The menu actions of the seven commands, each defined by its own subsystem;
// each runs its command-form loop and returns 1 to the menu.
#pragma once

namespace summary {
int govrarunc();
int fragment();
}  // namespace summary

namespace genome {
int template_cmd();
int probe();
}  // namespace genome

namespace displays {
int bars();
int trace();
int diverse();
}  // namespace displays
