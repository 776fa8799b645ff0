// Injected at document end into the main frame of every page the hidden
// search view loads, in a world of its own: the page's scripts can neither
// see it nor reach the channel it posts through.
(function () {
    "use strict";
    let results = null;
    let lastSent = null;
    const waiting = [];

    function pageQuery() {
        try {
            return new URL(location.href).searchParams.get("q") || "";
        } catch (e) {
            return "";
        }
    }

    function qualifyingAddresses() {
        const seen = new Set();
        const urls = [];
        for (const img of Array.from(document.images)) {
            if (img.naturalWidth < 80 || img.naturalHeight < 80)
                continue;
            const src = img.currentSrc || img.src || "";
            if (!(src.startsWith("http:") || src.startsWith("https:") || src.startsWith("data:image")))
                continue;
            if (seen.has(src))
                continue;
            seen.add(src);
            urls.push(src);
        }
        return urls;
    }

    function post(body) {
        if (results)
            results.post(body);
        else
            waiting.push(body);
    }

    window.collectImages = function () {
        const urls = qualifyingAddresses();
        const serialised = JSON.stringify(urls);
        if (serialised === lastSent)
            return;
        lastSent = serialised;
        post({ query: pageQuery(), urls: urls });
    };

    // Pages add and swap images for a while after loading: collect once
    // things have been quiet for 200 ms.
    let timer = null;
    function restart() {
        if (timer !== null)
            clearTimeout(timer);
        timer = setTimeout(function () {
            timer = null;
            window.collectImages();
        }, 200);
    }
    new MutationObserver(restart).observe(document, {
        childList: true,
        subtree: true,
        attributes: true,
        attributeFilter: ["src", "srcset"],
    });
    document.addEventListener("load", restart, true);

    new QWebChannel(qt.webChannelTransport, function (channel) {
        results = channel.objects.iconResults;
        waiting.splice(0).forEach(function (body) {
            results.post(body);
        });
    });
    window.collectImages();
})();
