#pragma once
// A question of the bank: a pair of related words with its category and whether it suits
// children. Questions are built once by the loader and shared read-only afterwards.
#include <QString>
#include <cstdint>

// Question categories as the settings screen offers them. `Child` is a choice only: no
// question carries it, the child flag marks children's questions instead.
enum class Category : int32_t {
    All = 0,
    General = 1,
    Food = 2,
    Child = 3,
    School = 4,
    Otaku = 5,
    Love = 6,
    Adult = 7,
};

// Accessor pairs: Category()/SetCategory(int), Name1()/SetName1, Name2()/SetName2,
// enableChild()/SetEnableChild. Category is the enumeration's integer value.
class Question {
public:
    Question() = default;

    int Category() const { return category_; }
    void SetCategory(int value) { category_ = value; }
    const QString& Name1() const { return name1_; }
    void SetName1(const QString& value) { name1_ = value; }
    const QString& Name2() const { return name2_; }
    void SetName2(const QString& value) { name2_ = value; }
    bool enableChild() const { return enableChild_; }
    void SetEnableChild(bool value) { enableChild_ = value; }

private:
    int category_ = 0;
    QString name1_;
    QString name2_;
    bool enableChild_ = false;
};
