// TPtrGroup<T>: an owning list of pointers, grown by doubling.
#pragma once

template <class T>
class TPtrGroup;
