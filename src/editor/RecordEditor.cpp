#include "editor/RecordEditor.h"
