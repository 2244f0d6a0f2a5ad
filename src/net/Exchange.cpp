/*
 * Maps method numbers to Method: 1 POST, 2 HEAD, 3 PUT, any other number GET.
 */
#include "net/Exchange.h"

namespace mvaddr {

Method MethodOfNumber(int number) {
    switch (number) {
        case 1:
            return Method::Post;
        case 2:
            return Method::Head;
        case 3:
            return Method::Put;
        default:
            return Method::Get;
    }
}

}  // namespace mvaddr
