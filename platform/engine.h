// The engine core, one concern per header:
//   platform/core/log.h      the log and text formatting
//   platform/core/object.h   handles, values passed by name, objects, components, transforms, lookups,
//                            layers, the type registry's lookups and calls by method name
//   platform/core/events.h   signals, persistent call lists (events), routines and async operations
//   platform/core/time.h     time, the shared random generator, the engine and its frame hooks (frame order)
// What a registered type holds (fields, methods, callbacks): platform/describe/type_info.h.
#pragma once
#include "platform/core/events.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
