#pragma once
// Reference-counted pointers of the FTP library: the standard shared pointer, under the name the
// library's interfaces use.
#include <memory>

namespace nsSmartPointer {

template <class T>
using RCIPtr = std::shared_ptr<T>;

}  // namespace nsSmartPointer
