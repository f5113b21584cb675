#pragma once
// A variable that starts as a value other than zero without a place in the
// program's initialised data: it holds its distance from that value, so the
// zero-filled memory a program starts with reads as the value.

template <typename T, T kStart> class StartsAs {
  public:
    operator T() const { return static_cast<T>(Distance + kStart); }
    StartsAs& operator=(T value) {
        Distance = static_cast<T>(value - kStart);
        return *this;
    }

  private:
    T Distance;
};
