#include "editor/RecordDetail.h"
