#pragma once
// Internal to Table and Stage: a table's debug modes, apart from the table so the stage can name them; use
// Table::Debug.

namespace vuz {

// Which debug lines are drawn: none, all of them, the table's bounds and grid, the cells, the actors.
enum class TableDebug { none, all, table, cell, actor };

} // namespace vuz
