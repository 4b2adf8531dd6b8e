// SPDX-License-Identifier: GPL-3.0-or-later
// Runs before the program. Its argv[0] is the address of its own script, whose name titles the
// error boxes, as a program file's name does on the desktop; and a program that cannot start says
// so where the form would be.
Module["thisProgram"] = decodeURIComponent(new URL(document.currentScript.src).pathname);
Module["onAbort"] = function (what) {
    var status = document.querySelector(".form-stand-in .loading");
    if (status) {
        status.textContent = "Программа не загрузилась: " + what;
    }
};
