#pragma once
// Who hears that character parts were just given (star road, gate gift, prize machine): the
// character screen marks them new (its category's flag, the deck's indicator) and refreshes its
// new-part badges (UpdateNewIcons). The game implements it and hands it to Data once, where the
// scene is built.
class NewPartsListener {
 public:
  virtual ~NewPartsListener() = default;
  // A part of a character of category `_category` (Data::kMale or kFemale) was just unlocked.
  virtual void UpdateNewIcons(int _category) = 0;
};
