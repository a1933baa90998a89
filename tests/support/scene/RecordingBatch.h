#pragma once
// The recording batch moved beside the GL fixture, where the 2D drawing tests reach it too.

#include "support/gl/RecordingBatch.h"
