#pragma once
// A comparer object: negative when x orders before y, zero when they tie, positive when x orders after y.
namespace zorv {

template <class T>
class IComparer {
public:
    virtual ~IComparer() = default;
    virtual int Compare(const T& x, const T& y) const = 0;
};

}  // namespace zorv
