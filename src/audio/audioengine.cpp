#include "audio/audioengine.h"
