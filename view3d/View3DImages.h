#pragma once

// Registers the pictures of the 3-D view library (":/images/light_*.png", ...); every widget of the
// library that shows them calls it first. Safe to call again.
void initView3DImages();
