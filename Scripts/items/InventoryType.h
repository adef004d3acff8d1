#pragma once

// The mode of the inventory and shop screen.
enum class InventoryType { Shop = 0, Inventory = 1 };
