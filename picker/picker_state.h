// What pointer tracking and the pick carry from one loop pass to the next: the
// palette image and the block under the marker, the pointer, the cell under it, the
// colour shown, the marker and the choices made on the control panel. Plain data;
// nothing here draws on screen.
#pragma once

#include "colour/color24.h"
#include "colour/formats.h"
#include "colour/readout.h"
#include "palette/raster.h"

#include <cstdint>
#include <optional>
#include <string>

// A marker centre outside the palette image: no marker has been drawn yet.
inline constexpr int NoMarkerPosition = 800;

// The control panel as the loop last heard of it: a pick uses these, never the widgets,
// which may already show input that comes after the click in the queue.
struct PanelChoices {
    OutputFormat format = OutputFormat::Rgb;
    bool minimizeAfterClick = false;   // "Minimize" chosen rather than "Stay"
    std::string templateText{InitialTemplate};
};

struct PickerState {
    Raster paletteImage;           // the swatch grid; every colour shown or picked is read here
    // The block the marker covers, top-left at (markerX, markerY) - MarkerReach: drawn back
    // at the next pick, and read for the readout over the marker.
    Raster markerBackup;
    int pointerX = -1;             // client coordinates of this pass; -1 outside the window
    int pointerY = -1;
    // pointerX/Y are where a message of the main window put the pointer, and the window has
    // not lost track of it since: any move of it there would be a message of its own.
    bool pointerFollowed = false;
    int cellColumn = 0;            // 1-based swatch cell, kept while the pointer is away
    int cellRow = 0;
    Color24 readoutColor = 0;      // shown in this pass
    Color24 clickedColor = 0;
    int markerX = NoMarkerPosition;   // marker centre in the palette image
    int markerY = NoMarkerPosition;
    std::optional<Color24> shownColor;   // the readout labels show its values; none at first
    ColorReadout currentReadout;   // the readout of shownColor; a copy takes its text from here
    // The palette image's revision when pointerX/Y were last followed; 0 before the first pass.
    std::uint64_t followedRevision = 0;
    PanelChoices choices;
};
