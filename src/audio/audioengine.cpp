/*
 * Turns an engine error into its number by a switch; a value outside the enumerators gives -1.
 */
#include "audio/audioengine.h"

int AudioEngine::errorNumber(Error error)
{
    switch (error) {
    case Error::None:
        return 0;
    case Error::FileOpen:
        return 2;
    case Error::Handle:
        return 5;
    case Error::Device:
        return 23;
    case Error::Format:
        return 41;
    }
    return -1;
}
