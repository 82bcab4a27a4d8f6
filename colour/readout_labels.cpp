/*
 * Turns a finished readout into label texts without computing any value: hex6 is passed as it is,
 * the numbers go through decimalText, so 255,128,0 shows "252  0" and 64512.
 */
#include "colour/readout_labels.h"

#include "app/handles.h"
#include "platform/platform.h"

void showReadout(const ColorReadout& readout)
{
    platform::setControlText(RedValueLabel, decimalText(readout.red));
    platform::setControlText(GreenValueLabel, decimalText(readout.green));
    platform::setControlText(BlueValueLabel, decimalText(readout.blue));
    platform::setControlText(HexValueLabel, readout.hex6);
    platform::setControlText(Rgb16ValueLabel, decimalText(readout.rgByte) + "  " + decimalText(readout.gbByte));
    platform::setControlText(Word16ValueLabel, decimalText(readout.word16));
}
