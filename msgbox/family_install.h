#pragma once
// Puts every built control family's pass into its place in the pass order (once).
namespace radar {
void InstallControlFamilies();
} // namespace radar
