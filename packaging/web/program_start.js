// SPDX-License-Identifier: GPL-3.0-or-later
// Runs before the program. Its argv[0] is the address of its own script, whose name titles the
// error boxes, as a program file's name does on the desktop; a program that cannot start says
// why where the form would be, in one sentence a user can act on; and the page asks to be kept
// for offline use where the browser can do that.
var tailsumScript = new URL(document.currentScript.src);
Module["thisProgram"] = decodeURIComponent(tailsumScript.pathname);

function tailsumSayNotLoaded(text) {
    var status = document.querySelector(".form-stand-in .loading");
    if (status) {
        status.textContent = text;
    }
}
var tailsumAsFile = "Страница открыта как файл: программу нужно открыть с веб-сервера, " +
    "например ./scripts/web.sh serve.";

// The .wasm is fetched here rather than by emscripten's loader, which leaves a failed fetch an
// unhandled rejection (the page would stay at "Загрузка…") and would show the browser's English.
Module["instantiateWasm"] = function (imports, receive) {
    var address = new URL("Tailsum.wasm", tailsumScript).href;
    var file = "Tailsum.wasm";
    fetch(address, { credentials: "same-origin" }).then(function (response) {
        if (!response.ok) {
            tailsumSayNotLoaded("Сервер не отдал файл программы " + file + " (ответ " +
                response.status + "): на сервере должны лежать все файлы страницы.");
            return null;
        }
        var copy = response.clone();
        return WebAssembly.instantiateStreaming(response, imports).catch(function () {
            // A server that sends the .wasm under another type: compiled once it is all here.
            return copy.arrayBuffer().then(function (bytes) {
                return WebAssembly.instantiate(bytes, imports);
            });
        });
    }, function () {
        tailsumSayNotLoaded(location.protocol === "file:" ? tailsumAsFile :
            "Файл программы " + file + " не загрузился: нет связи с сервером, " +
            "проверьте сеть и обновите страницу.");
        return null;
    }).then(function (result) {
        if (result) {
            receive(result.instance, result.module);
        }
    }, function (error) {
        console.error(error);
        tailsumSayNotLoaded("Программа не загрузилась из-за внутренней ошибки: обновите " +
            "страницу, а если это повторится, сообщите о ней разработчику.");
    });
    return {};
};
Module["onAbort"] = function () {
    tailsumSayNotLoaded(location.protocol === "file:" ? tailsumAsFile :
        "Программа не загрузилась из-за внутренней ошибки: обновите страницу, а если это " +
        "повторится, сообщите о ней разработчику.");
};

// Kept for offline use: only in a secure context (https, or this machine) and not from a file;
// where the browser refuses (a private window) the page runs as before, just not offline.
if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", function () {
        navigator.serviceWorker.register(new URL("service-worker.js", tailsumScript).href)
            .catch(function (error) {
                // Kept for the tests' skip line and for whoever looks at the console.
                globalThis.tailsumOfflineError = String(error);
            });
    });
}
