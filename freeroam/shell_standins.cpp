/*
 * Passes the shell's registration call on to register_types, nothing more.
 */
#include "freeroam/shell_standins.h"

#include "freeroam/register.h"

namespace freeroam {
void register_shell_standins() { register_types(); }
}  // namespace freeroam
