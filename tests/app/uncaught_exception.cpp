// Throws an exception that nothing catches, under the program's own terminate handler: the test
// reads what the handler tells on the standard error stream.
#include <stdexcept>

int main() {
    throw std::runtime_error("the chart could not be written");
}
