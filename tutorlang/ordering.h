// Reading order: the positions of the parts of formula elements, tables,
// graphs and comments. Allocates nothing and keeps nothing.
#pragma once

#include <cstdint>

#include "tutorlang/node.h"

namespace tutorlang {

void OrderNode(Node node);  // any kind, dispatched on its kind
void OrderRow(Node row);    // a row, without asking its kind

void OrderFormulaTree(Node node);
void OrderCommentRow(Node row);
void OrderCommentEntries(void* const* entries, std::int32_t count);
void OrderTableRow(Node row);
void OrderGraphRow(Node row);

}  // namespace tutorlang
