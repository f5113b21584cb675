#pragma once
// The small icons embedded in the program.

// Loads images 1, 2, 3, 7, 8, 9, 10 and 11 and registers them under their numbers.
// An image that cannot be loaded stays missing.
void LoadImages();
