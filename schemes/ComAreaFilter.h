#pragma once

#include "core/SchemeRecords.h"
