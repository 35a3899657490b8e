// SPDX-License-Identifier: MIT
// udplamp: shows every UDP datagram that reaches port 4000 and lights a bulb on "on".

#include "Unit1.h"

int main()
{
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(&exception);
        // The program ends on an error it could not recover from: say so.
        return 1;
    }
    return 0;
}
