"""The list of drawn pictures: each drawing function registers the asset path it produces."""

PICTURES = {}


def picture(path):
    """Register a function returning a Doc as the source of assets/<path>.png."""
    def wrap(fn):
        if path in PICTURES:
            raise ValueError("picture %s is drawn twice" % path)
        PICTURES[path] = fn
        return fn
    return wrap
