// Draws the 950 swatches into the palette image once at start-up and creates the
// marker's backup image. Everything later reads colours from that image.
#pragma once

void buildPaletteImage();
