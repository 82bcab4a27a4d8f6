// The keyboard and mouse input devices, found through XInput 2. The input service is
// opened once and shared by both; the program only checks that they can be opened.
#include "platform/fltk/layer.h"

#include <FL/x.H>
#include <X11/extensions/XInput2.h>

namespace platform {

namespace {

struct InputService {
    bool tried = false;
    bool available = false;
    int keyboard = -1;   // XInput device ids of the master devices
    int pointer = -1;
};

InputService service;

void openInputService()
{
    if (service.tried || !fl_display)
        return;
    service.tried = true;
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    int major = 2;
    int minor = 0;
    if (!XQueryExtension(fl_display, "XInputExtension", &opcode, &eventBase, &errorBase) ||
        XIQueryVersion(fl_display, &major, &minor) != Success)
        return;
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(fl_display, XIAllMasterDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (devices[i].use == XIMasterKeyboard && service.keyboard < 0)
            service.keyboard = devices[i].deviceid;
        if (devices[i].use == XIMasterPointer && service.pointer < 0)
            service.pointer = devices[i].deviceid;
    }
    if (devices)
        XIFreeDeviceInfo(devices);
    service.available = true;
}

}  // namespace

bool checkKeyboard()
{
    openInputService();
    if (!service.available || service.keyboard < 0)
        return false;
    char keyBits[32];   // the state of 256 keys, one bit each
    return XQueryKeymap(fl_display, keyBits) != 0;
}

bool checkMouse()
{
    openInputService();
    return service.available && service.pointer >= 0;
}

void closeInputDevices()
{
    service = {};
}

}  // namespace platform
