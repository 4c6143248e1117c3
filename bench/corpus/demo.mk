# A small makefile.
CC ?= cc
CFLAGS := -O2 -Wall
SOURCES := $(wildcard *.c)
OBJECTS := $(patsubst %.c,%.o,$(SOURCES))

.PHONY: all clean

all: demo

demo: $(OBJECTS)
	$(CC) $(CFLAGS) -o $@ $^

clean:
	rm -f demo $(OBJECTS)
	@echo "cleaned"
