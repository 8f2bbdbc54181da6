# make install: the Linux program, its scripts, manual pages and docs under
# PREFIX (DESTDIR honoured). make deb: dist/caldrin_VERSION_ARCH.deb, from a
# Release build of its own.
DEB_PACKAGES += dpkg-dev file lintian man-db
PREFIX ?= /usr/local
DEB_BUILD ?= build-deb

.PHONY: install deb

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

deb: deps
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCALDRIN_TESTS=OFF
	cmake --build $(DEB_BUILD) -j$(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB
