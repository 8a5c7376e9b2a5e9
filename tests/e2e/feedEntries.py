#!/usr/bin/python3
# Reads an Atom feed with Debian's feed parser and prints what a feed reader takes
# from it, as JSON, for the browser test to compare.
#   feedEntries.py FEED_FILE
import json
import sys

import feedparser

feed = feedparser.parse(sys.argv[1])
print(json.dumps({
    "bozo": bool(feed.bozo),
    "problem": str(feed.get("bozo_exception", "")),
    "version": feed.version,
    "title": feed.feed.get("title"),
    "entries": [{
        "id": entry.get("id"),
        "title": entry.get("title"),
        "updated": entry.get("updated"),
        "links": sorted((link.get("rel"), link.get("href")) for link in entry.get("links", [])),
        "summary": entry.get("summary"),
    } for entry in feed.entries],
}))
