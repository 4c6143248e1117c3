"""A module docstring
over two lines."""


def f(x):
    '''A function docstring with "quotes" inside.'''
    text = """plain assignment
with an inner "quote" and ''' too"""
    raw = r'\d+\s'
    data = b'bytes'
    name = f"value {x}"
    both = rb"\x00"
    return text, raw, data, name, both


class C:
    """Docstring."""

    def method(self):
        return 'it''s'
