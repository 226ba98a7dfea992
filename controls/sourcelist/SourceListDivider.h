#pragma once
// A horizontal line between groups of rows; made by SourceList::AddDivider.
#include "controls/sourcelist/SourceListRow.h"

class SourceListDivider : public SourceListRow {};
